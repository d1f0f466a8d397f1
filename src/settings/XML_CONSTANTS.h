#pragma once
// Owns the live tuning record, its cached settings file and its one download per launch, and tells
// every interested component when the record changed (on_XML_Loaded).
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "settings/CONSTATNS.h"
#include "settings/XMLOp.h"

namespace tessera {

class XML_CONSTANTS : public te::Component {
public:
    using CONSTATNS = tessera::CONSTATNS;
    using ON_XML_LOADED = te::Event<>;
    /// MOBILE and GLOBAL switch the server download off.
    enum class DISABLE_MODE { NONE = 0, EDITOR = 1, MOBILE = 2, GLOBAL = 3 };

    static XML_CONSTANTS* instance;
    /// The settings version for which a server copy was last stored.
    static int lastCheckedVerion;
    /// Raised on the main thread after every change of the record.
    static ON_XML_LOADED on_XML_Loaded;

    // Scene data, set before the object is activated.
    DISABLE_MODE _DISABLE_MODE = DISABLE_MODE::NONE;
    int currentVersion = 1;
    std::string projectname = "gorvixDemo";
    std::string dmain;  // settings server base; its path ends in "/GameManager/XmlResponse/"
    bool isServerEnabled = false;
    std::string persistentDataPath;  // the data folder that holds the cached copy
    std::string appDataPath;         // the app's own data folder, base of exportPath
    CONSTATNS VARIABLE;              // the live record; starts as the scene's values

    // Computed when created.
    std::string filename;
    std::string exportPath;
    std::string persistantPath;
    std::string serverpath;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Raises on_XML_Loaded if it has subscribers.
    void XmlUpdate();
    /// Called after remote overrides were written: re-applies the quality profile, then notifies.
    void OnRemoteConfigUpdate();
    /// True (once per version change) when the build's settings version differs from the stored one.
    bool isAppUpdated();
    /// The server download: one GET of serverpath, resumed on the main thread when it completes.
    te::Routine LoadXML_Setting();
    /// Writes the live record to exportPath.
    std::optional<XmlError> Export();
    /// Writes the live record as a settings file to path.
    std::optional<XmlError> Export_XML(const std::string& path);

private:
    void applyQualityProfile();
};

}  // namespace tessera

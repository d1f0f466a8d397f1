#pragma once
// The app's choice of backend for each platform interface the game calls: our local layers
// (engine/platform/local). The scene builder installs them before it builds a scene; tests that
// build scenes of their own install them the same way.

namespace tessera {

class LocalBackends {
public:
    /// Puts the local analytics outbox and upload, ad network, games service, notifications,
    /// cross-promotion unit and remote configuration behind their interfaces. Idempotent.
    static void install();
};

}  // namespace tessera

/*
 * Turns a JSON document into an EconomyData. Both entry points, load and parse, hand their
 * document to read, which starts from the struct's defaults and lets each section overwrite the
 * fields it has keys for. Reading does not stop at a bad value: the rules across fields run last,
 * on the merged values, and finish then settles the result.
 */
#include "economy/EconomyData.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"

namespace tessera {

namespace {

constexpr te::NumberRange kSeconds{0, 600};
constexpr te::NumberRange kRadius{0, 2000};

// The key strings, including the spelling "Dealy", are the file's format and must match it
// exactly; the field names are free to differ.
void readFlight(te::DataSection s, EconomyData::Flight& f) {
    s.integer("PoolCount", f.PoolCount, {0, 1000});
    s.integer("particleAmount", f.particleAmount, {0, 1000});
    s.number("_Min_Radius", f.minRadius, kRadius);
    s.number("_Max_Radius", f.maxRadius, kRadius);
    s.number("_Min_Expand_Duration", f.minExpandDuration, kSeconds);
    s.number("_Max_Expand_Duration", f.maxExpandDuration, kSeconds);
    s.number("_Min_Expand_Dealy", f.minExpandDelay, kSeconds);
    s.number("_Max_Expand_Dealy", f.maxExpandDelay, kSeconds);
    s.number("_Min_Dest_Duration", f.minDestDuration, kSeconds);
    s.number("_Max_Dest_Duration", f.maxDestDuration, kSeconds);
    s.number("_Min_Dest_Dealy", f.minDestDelay, kSeconds);
    s.number("_Max_Dest_Dealy", f.maxDestDelay, kSeconds);
    s.onlyKnownKeys();
}

// Pairs each key with the string it fills, so a new text needs a field in Texts and a row here.
// Some keys differ from their field, such as "bonusText" for bonus.
void readTexts(te::DataSection s, EconomyData::Texts& t) {
    const std::pair<const char*, std::string*> fields[] = {
        {"offlineTitle", &t.offlineTitle},       {"offlineCaption", &t.offlineCaption},
        {"collect", &t.collect},                 {"boosterTitle", &t.boosterTitle},
        {"watch", &t.watch},                     {"boost", &t.boost},
        {"active", &t.active},                   {"levelSucessfull", &t.levelSucessfull},
        {"levelFailed", &t.levelFailed},         {"levelGameover", &t.levelGameover},
        {"continueStatus_Sucess", &t.continueSucess}, {"continueStatus_Failed", &t.continueFailed},
        {"continueStatus_NoThanks", &t.continueNoThanks}, {"bonusText", &t.bonus},
        {"noThanks", &t.noThanks},               {"placement", &t.placement},
        {"pivot", &t.pivot},                     {"continueTitle", &t.continueTitle},
        {"continueButton", &t.continueButton},   {"gift", &t.gift}};
    for (auto [key, field] : fields) s.text(key, *field);
    // Takes no list of keys, so it has to come after the reads that make them known; a key read
    // later would count as unknown.
    s.onlyKnownKeys();
}

te::DataResult<EconomyData> read(te::DataDocument doc) {
    EconomyData d;
    te::DataSection root = doc.root();

    te::DataSection booster = root.section("Booster_Manager");
    // An absent list keeps the single default booster, while a present one replaces it and needs
    // at least one entry.
    if (te::DataList list = booster.list("boosters", {1, 16}); list.present()) {
        // Each entry starts from the defaults again, so one without DURATION gets 300.
        d.boosters.assign(list.size(), {});
        for (size_t i = 0; i < list.size(); ++i) {
            te::DataSection b = list.section(i);
            b.number("DURATION", d.boosters[i].DURATION, {1, 86400});
            b.onlyKnownKeys();
        }
    }
    booster.onlyKnownKeys();

    te::DataSection offline = root.section("Offline_Manager");
    offline.flag("IS_FEATURE_ENABLED", d.offlineEnabled);
    offline.onlyKnownKeys();

    te::DataSection reward = root.section("Coin_Earn_Manager");
    reward.number("amount", d.reward.amount, {0, 1e9});
    reward.integer("everyLevels", d.reward.everyLevels, {0, 1000});
    reward.number("openDelay", d.reward.openDelay, {0, 10});
    reward.onlyKnownKeys();

    readFlight(root.section("Coin_Beizer"), d.flight);

    te::DataSection gifts = root.section("Gift_Manager");
    // Unlike the boosters, this list may be empty, which gives the same result as leaving it out:
    // no gifts.
    if (te::DataList list = gifts.list("retention_gift", {0, 100}); list.present()) {
        d.gifts.assign(list.size(), {});
        for (size_t i = 0; i < list.size(); ++i) {
            te::DataSection g = list.section(i);
            // The upper limit is 87600 hours, ten years of 365 days.
            g.number("hours", d.gifts[i].hours, {0, 24 * 3650});
            g.integer("giftItem", d.gifts[i].giftItem, {0, 10000});
            g.text("notificatonMessage", d.gifts[i].notificatonMessage);
            g.onlyKnownKeys();
        }
    }
    gifts.onlyKnownKeys();

    te::DataSection cont = root.section("Continue_Manager");
    cont.flag("IS_FEATURE_AVAILABLE", d.continueAvailable);
    cont.onlyKnownKeys();

    readTexts(root.section("texts"), d.texts);
    root.onlyKnownKeys();

    // Rules across fields: a range must not run backwards.
    te::DataSection flight = root.section("Coin_Beizer");
    // Compares the merged values, so a default can be one side of the pair. A file that sets only
    // _Min_Radius to 120 meets the default maximum of 110 and fails, and the error is put on
    // _Max_Radius. Equal values pass and give a fixed amount.
    const auto ordered = [&](const char* key, float lo, float hi) {
        if (lo > hi) flight.fail(key, "a value no smaller than its _Min_ partner");
    };
    const EconomyData::Flight& f = d.flight;
    ordered("_Max_Radius", f.minRadius, f.maxRadius);
    ordered("_Max_Expand_Duration", f.minExpandDuration, f.maxExpandDuration);
    ordered("_Max_Expand_Dealy", f.minExpandDelay, f.maxExpandDelay);
    ordered("_Max_Dest_Duration", f.minDestDuration, f.maxDestDuration);
    ordered("_Max_Dest_Dealy", f.minDestDelay, f.maxDestDelay);
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<EconomyData> EconomyData::load(const std::filesystem::path& path) {
    return read(te::DataDocument::load(path));
}

// Takes the text directly instead of reading it from disk; file is the name that goes with it.
te::DataResult<EconomyData> EconomyData::parse(std::string_view text, std::string file) {
    return read(te::DataDocument::parse(text, std::move(file)));
}

}  // namespace tessera

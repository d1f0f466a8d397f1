// `tessera sign --key KEYFILE FILE...`: writes FILE.sig beside each file, the signature the game
// asks of a downloaded settings file or remote answer. `tessera sign --new-key KEYFILE` makes the
// team's key pair: KEYFILE (secret, kept by the team, never in the project) and KEYFILE.pub.json (the
// public key, what goes into the game's assets as data/signing.json).
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "app/run/AppOptions.h"
#include "engine/core/FileBytes.h"
#include "engine/platform/SignedFiles.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;

// An empty string or list means the argument was not given. The action below relies on that for
// `key` and `files`, but asks the option's count for `newKey`.
struct SignOptions {
    std::string key;
    std::string newKey;
    std::vector<std::string> files;
};

// Paths are compared component by component after links and dots are resolved. With the project at
// /w/game, /w/game/keys/k is inside because every project component matches, while /w/game2/k
// stops at `game` against `game2`. weakly_canonical is used because the key file need not exist
// yet.
bool insideProject(const fs::path& p) {
    std::error_code ec;
    const fs::path project = fs::weakly_canonical(TESSERA_SOURCE_DIR_DEFAULT, ec);
    const fs::path target = fs::weakly_canonical(fs::absolute(p, ec), ec);
    // An empty project path would count as a prefix of every target, so it is ruled out before the
    // comparison.
    if (ec || project.empty()) return false;
    auto [end, _] = std::mismatch(project.begin(), project.end(), target.begin(), target.end());
    return end == project.end();
}

// The secret key's file: made new, readable by its owner only, never over an existing file.
bool writeSecret(const fs::path& path, const std::string& text, std::string& error) {
    // O_EXCL makes the existence test and the creation one step, and mode 0600 applies from
    // creation, so the permissions need no tightening afterwards.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot make '" + path.string() + "': " + std::strerror(errno) +
                (errno == EEXIST ? " (a key is never replaced: remove it first or choose another name)" : "");
        return false;
    }
    // A short write counts as a failure too, and fsync runs only after a full write. The cast
    // keeps the comparison signed, so a -1 from write is not mistaken for a huge count.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) error = "cannot write '" + path.string() + "'";
    return ok;
}

// The place is judged before a key pair is made, and the secret half is written before the public
// one, so a refused or failed secret file leaves no new public key without its partner.
int makeKey(const std::string& out) {
    if (insideProject(out)) {
        std::fprintf(stderr,
                     "sign --new-key: %s is inside the project; keep the secret key outside it, where only the "
                     "team reaches it\n",
                     out.c_str());
        return 105;
    }
    const te::SignedFiles::KeyPair pair = te::SignedFiles::newKeyPair();
    std::string error;
    if (!writeSecret(out, "# Tessera signing key (secret): keep it out of the project\n" + pair.secretKey + "\n",
                     error)) {
        std::fprintf(stderr, "sign --new-key: %s\n", error.c_str());
        return 1;
    }
    const std::string pub = out + ".pub.json";
    // ordered_json keeps insertion order, which puts `about` at the top of the written file.
    const nlohmann::ordered_json doc = {
        {"about",
         "The game team's Ed25519 public key: downloaded settings and remote values count only with its "
         "signature beside them (FILE.sig). Made by `tessera sign --new-key`; the secret half stays with the "
         "team."},
        {"publicKey", pair.publicKey}};
    if (auto w = te::writeFileAtomically(pub, doc.dump(2) + "\n"); !w) {
        std::fprintf(stderr, "sign --new-key: %s\n", w.error().c_str());
        return 1;
    }
    std::printf("secret key: %s\npublic key: %s (copy it to assets/data/signing.json)\n", out.c_str(), pub.c_str());
    return 0;
}

// Files are handled in the order given and the first failure ends the run; signatures already
// written stay. Status 105 marks trouble with the key, 1 trouble with reading or writing a file.
int signFiles(const SignOptions& o) {
    std::string error;
    const auto secret = te::readFileBytes(o.key, 4096, &error);
    if (!secret) {
        std::fprintf(stderr, "sign --key: %s\n", error.c_str());
        return 105;
    }
    for (const std::string& file : o.files) {
        const auto content = te::readFileBytes(file, te::kDefaultFileCap, &error);
        if (!content) {
            std::fprintf(stderr, "sign: %s\n", error.c_str());
            return 1;
        }
        const auto sig = te::SignedFiles::sign(*content, *secret, &error);
        if (!sig) {
            std::fprintf(stderr, "sign --key %s: %s\n", o.key.c_str(), error.c_str());
            return 105;
        }
        if (auto w = te::writeFileAtomically(file + ".sig", *sig); !w) {
            std::fprintf(stderr, "sign: %s\n", w.error().c_str());
            return 1;
        }
        std::printf("%s.sig\n", file.c_str());
    }
    return 0;
}

}  // namespace

void registerSignCommands(CLI::App& app, AppOptions&, CommandAction& action) {
    auto o = std::make_shared<SignOptions>();
    CLI::App* cmd = app.add_subcommand(
        "sign", "Sign files for download (FILE.sig beside each), or make the team's key pair with --new-key");
    cmd->add_option("--key", o->key, "The team's secret key file")->check(CLI::ExistingFile);
    auto* newKey =
        cmd->add_option("--new-key", o->newKey, "Make a key pair: this secret key file and FILE.pub.json")
            ->check(notEmpty());
    cmd->add_option("files", o->files, "Files to sign")->check(CLI::ExistingFile);
    // Holding `o` by value keeps the options alive after this function returns. `newKey` is a
    // plain pointer to an option owned by the CLI app, so the app must still exist when the action
    // runs.
    cmd->callback([o, &action, newKey] {
        action = [o, newKey] {
            // Tested before either job starts, so a call that mixes both forms makes no key and
            // signs no file.
            if (newKey->count() && (!o->key.empty() || !o->files.empty())) {
                std::fprintf(stderr, "sign: --new-key makes a key pair and signs nothing; drop --key and the files\n");
                return 105;
            }
            if (newKey->count()) return makeKey(o->newKey);
            if (o->key.empty() || o->files.empty()) {
                std::fprintf(stderr, "sign: give --key KEYFILE and the files to sign, or --new-key KEYFILE\n");
                return 105;
            }
            return signFiles(*o);
        };
    });
}

}  // namespace tessera

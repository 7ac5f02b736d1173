/*
 * Parses the sound tool's arguments and runs one of four commands, turning the outcome into an
 * exit status. Synthesised clips go from RecipeBook through Synth to WavFile, and the command for
 * all clips reuses the single-clip path. Recorded speech takes its own route through
 * VoiceFinisher.
 */
#include "tools/sounds/SoundsCommand.h"

#include <filesystem>
#include <ostream>

#include "tools/sounds/RecipeBook.h"
#include "tools/sounds/VoiceFinisher.h"
#include "tools/sounds/WavFile.h"

namespace tools::sounds {

std::string SoundsCommand::Usage() {
    return "usage: colorwood-sounds list\n"
           "       colorwood-sounds clip NAME OUT.wav\n"
           "       colorwood-sounds all OUTDIR\n"
           "       colorwood-sounds voice IN.wav OUT.wav [--chime]\n";
}

int SoundsCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage();
        return kBadOptions;
    }
    const std::string& command = args[0];
    // The exact argument count is part of the match, so "list extra" falls through to the usage
    // text and kBadOptions.
    if (command == "list" && args.size() == 1) {
        for (const Recipe& recipe : RecipeBook::All()) out << recipe.name << '\n';
        return kOk;
    }
    if (command == "clip" && args.size() == 3) return Clip(args[1], args[2], err);
    if (command == "all" && args.size() == 2) return All(args[1], out, err);
    // Passes the whole list on, since the optional flag makes the count vary; Voice counts the
    // paths itself.
    if (command == "voice") return Voice(args, err);
    err << Usage();
    return kBadOptions;
}

int SoundsCommand::Clip(const std::string& name, const std::string& path, std::ostream& err) {
    const Recipe* recipe = RecipeBook::Find(name);
    if (recipe == nullptr) {
        err << "colorwood-sounds: no clip named '" << name << "'\n";
        return kFailed;
    }
    std::string error;
    // The order matters: Render requires a recipe that passed Check, and || stops before rendering
    // when it did not.
    if (!Synth::Check(*recipe, error) || !WavFile::Write(path, Synth::Render(*recipe), error)) {
        err << "colorwood-sounds: " << error << '\n';
        return kFailed;
    }
    return kOk;
}

int SoundsCommand::All(const std::string& folder, std::ostream& out, std::ostream& err) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // Tests the code rather than the return value, because create_directories returns false
    // without an error when the folder already exists.
    if (code) {
        err << "colorwood-sounds: cannot create " << folder << ": " << code.message() << '\n';
        return kFailed;
    }
    for (const Recipe& recipe : RecipeBook::All()) {
        const int status = Clip(recipe.name, folder + "/" + recipe.name + ".wav", err);
        // Stops at the first failure; clips written before it stay in the folder.
        if (status != kOk) return status;
    }
    out << "colorwood-sounds: " << RecipeBook::All().size() << " clips in " << folder << '\n';
    return kOk;
}

int SoundsCommand::Voice(const std::vector<std::string>& args, std::ostream& err) {
    VoiceFinisher::Options options;
    std::vector<std::string> paths;
    // Starts at 1 to skip the command word. The flag may stand before, between or after the paths.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--chime") {
            options.chime = true;
        } else if (args[i].rfind("--", 0) == 0) {
            err << "colorwood-sounds: unknown option " << args[i] << '\n';
            return kBadOptions;
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2) {
        err << Usage();
        return kBadOptions;
    }
    PcmSound spoken;
    PcmSound finished;
    std::string error;
    // Each step needs the previous one's result, and || ends the chain at the first failure, so
    // the output is not written unless finishing succeeded.
    if (!WavFile::Read(paths[0], spoken, error) ||
        !VoiceFinisher::Finish(spoken, options, finished, error) ||
        !WavFile::Write(paths[1], finished, error)) {
        err << "colorwood-sounds: " << error << '\n';
        return kFailed;
    }
    return kOk;
}

}  // namespace tools::sounds

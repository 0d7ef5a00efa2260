// Scenario scripts up to the game: the file's bounds, the split into lines and words, the command
// table's word counts and the number readers every command's words go through. No game runs, so
// this target reaches the parser millions of times; `script` runs what parses.
#include <cstdint>
#include <string>

#include "headless/runner.h"
#include "headless/script.h"
#include "headless/script_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!rs::withinBounds(source, rs::kScriptBounds, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    int lastNumber = 0;
    for (const rs::ScriptLine& line : rs::parseScript(source)) {
        if (line.words.empty() || line.number <= lastNumber) __builtin_trap();
        lastNumber = line.number;
        for (const std::string& w : line.words)
            if (w.empty() || w.find_first_of(" \t\n") != std::string::npos) __builtin_trap();
        // The text after n words starts with word n and never runs past the line (commands take
        // the rest after up to three words; the last two are past the end).
        for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, line.words.size(), line.words.size() + 1}) {
            const std::string rest = line.rest(n);
            if (n < line.words.size() && !rest.starts_with(line.words[n])) __builtin_trap();
            if (rest.size() > line.text.size()) __builtin_trap();
        }
        if (const rs::Runner::Command* c = rs::Runner::findCommand(line.words[0]))
            if (c->name != line.words[0]) __builtin_trap();
        for (const std::string& w : line.words) {
            double d = 0;
            int i = 0;
            long frames = 0;
            if (rs::script::seconds(w, d) && !(d >= 0 && d <= rs::script::kMaxSeconds)) __builtin_trap();
            if (rs::script::seconds(w, d) && rs::script::framesFor(d) > rs::script::kMaxFrames) __builtin_trap();
            if (rs::script::frameCount(w, frames) && (frames < 0 || frames > rs::script::kMaxFrames)) __builtin_trap();
            (void)rs::script::number(w, d);
            (void)rs::script::wholeNumber(w, i);
        }
    }
    return 0;
}

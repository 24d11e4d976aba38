/*
 * Turns a test's script into a list of keys and hands them out one by one. Parsing happens in full
 * before the first key is taken, so a bad script throws at construction rather than midway through
 * a run.
 */
#include "support/ScriptedKeys.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lifeexp::testing {

namespace {

struct Named {
    std::string_view name;
    KeyName key;
};

constexpr Named kNames[] = {
    {"Enter", KeyName::Enter},     {"BS", KeyName::Backspace}, {"Del", KeyName::Delete},
    {"Left", KeyName::Left},       {"Right", KeyName::Right},  {"End", KeyName::End},
    {"CtrlEnd", KeyName::CtrlEnd}, {"Esc", KeyName::Escape},   {"Ins", KeyName::Insert},
    {"Tab", KeyName::Tab},         {"Break", KeyName::Break},  {"Refused", KeyName::Refused},
    {"EOI", KeyName::EndOfInput},
};

Key named(std::string_view token) {
    // A bare '<' opens a name, so a script types that character as <Char:60>; stoi throws
    // std::invalid_argument when no number follows the colon.
    if (token.starts_with("Char:")) {
        const int code = std::stoi(std::string(token.substr(5)));
        return {KeyName::Character, static_cast<std::uint8_t>(code)};
    }
    for (const Named& n : kNames) {
        if (n.name == token) return {n.key, 0};
    }
    throw std::invalid_argument("unknown key <" + std::string(token) + ">");
}

}  // namespace

Key ScriptedKeys::nextKey() {
    // next_ stays put here, so taken() doesn't count the end of input.
    if (next_ == keys_.size()) return {KeyName::EndOfInput, 0};
    return keys_[next_++];
}

std::vector<Key> ScriptedKeys::parse(std::string_view script) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '<') {
            keys.push_back({KeyName::Character, static_cast<std::uint8_t>(script[i])});
            continue;
        }
        const std::size_t close = script.find('>', i);
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed <");
        keys.push_back(named(script.substr(i + 1, close - i - 1)));
        // The loop's ++i then steps past the '>': in "<BS>x" i goes from 0 to 3, then to 4, the x.
        i = close;
    }
    return keys;
}

}  // namespace lifeexp::testing

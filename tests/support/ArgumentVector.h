// An argument vector as main receives it, for the tests and the fuzzer of
// the command line: "lifeexp" and the arguments, argc of them in all, and
// argv ending in a null pointer. The pointers point into the vector's own
// strings, so it is neither copied nor moved.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lifeexp::testing {

class ArgumentVector {
public:
    explicit ArgumentVector(std::vector<std::string> arguments) : strings_(std::move(arguments)) {
        strings_.insert(strings_.begin(), "lifeexp");
        for (std::string& argument : strings_) pointers_.push_back(argument.data());
        pointers_.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    int argc() const { return static_cast<int>(strings_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

}  // namespace lifeexp::testing

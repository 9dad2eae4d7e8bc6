#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

// The words of one command after its name, read in order. Every reader names what it
// reads, so that a bad word gets an error saying which part of the usage it broke:
//   frames: N must be a whole number, not "x" (usage: frames N)
// Errors are ScriptErrors.
class Args {
  public:
    // Longer spans than this (about 31 years) would overflow the engine's ticks once they
    // are added to the time already passed.
    static constexpr double kMostSeconds = 1e9;

    Args(std::string usage, std::vector<std::string> words, std::string where = {});

    bool empty() const { return next_ >= words_.size(); }
    std::size_t remaining() const { return words_.size() - next_; }
    const std::string& peek() const;
    // "FILE:LINE" of the command, for steps that report later than they run.
    const std::string& where() const { return where_; }
    const std::string& usage() const { return usage_; }

    std::string word(std::string_view what);
    double number(std::string_view what);
    // A number that a 32-bit float holds (the store's floats, positions, the axis).
    float floatNumber(std::string_view what);
    // A number of seconds, 0 to kMostSeconds.
    double seconds(std::string_view what);
    std::int64_t integer(std::string_view what);
    // A whole number that a 32-bit int holds (the store's ints, operation arguments).
    int int32(std::string_view what);
    std::int64_t count(std::string_view what);  // a whole number, 0 or more
    bool onOff(std::string_view what);
    std::string choice(std::string_view what, std::initializer_list<std::string_view> options);
    std::vector<std::string> rest();
    // Nothing may follow.
    void end() const;

    [[noreturn]] void fail(const std::string& message) const;

  private:
    std::string usage_;
    std::vector<std::string> words_;
    std::string where_;
    std::size_t next_ = 0;
};

}  // namespace bd

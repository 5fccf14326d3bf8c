// Parameterised cases that read as words: each suite is named after its cases' `name`, and a
// case prints as its name in listings and failures.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace case_names {

template <typename Case>
concept Named = requires(const Case& c) {
    std::string_view{c.name};
};

// The last argument of INSTANTIATE_TEST_SUITE_P: each instance takes its case's name.
struct ByName {
    template <Named Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};
inline constexpr ByName by_name;

// The test framework finds a printer only in the namespace of the case itself, so a test file
// names this one there: `using case_names::operator<<;` in the namespace of its cases.
template <Named Case>
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

}  // namespace case_names

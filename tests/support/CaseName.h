#pragma once
#include <gtest/gtest.h>

#include <string>

namespace cwtest {

// The name generator of the parameterised suites: each case is named after its `name` field,
// which says what the case checks (letters, digits and '_' only, unique within the suite).
struct CaseName {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const { return info.param.name; }
};

}  // namespace cwtest

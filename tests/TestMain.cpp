// The test program's main: the layers' types are registered as in every program, then
// the tests run. Registration comes first because value-parameterised suites build their
// values (some from loaded levels) inside InitGoogleTest.
#include <gtest/gtest.h>

#include "app/lib/AllTypes.h"

int main(int argc, char** argv) {
    if (!RegisterAllTypes()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

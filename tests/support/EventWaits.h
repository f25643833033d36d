#pragma once

// The QTRY_ waits end as soon as their condition holds; their time-out only guards a test
// that fails. Qt's default guard of 5 s is outrun on a busy machine (a picture scaled on the
// I/O pool took 7.4 s at a load of 100 on 15 cores), so every test waits up to 20 s before
// calling the event missing. Waits that name their own time-out keep it.

#include <QtTest/qtestcase.h>

namespace tavrin::test {
inline constexpr int eventWaitGuardMs = 20000;
} // namespace tavrin::test

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE

#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::tavrin::test::eventWaitGuardMs)
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, ::tavrin::test::eventWaitGuardMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, ::tavrin::test::eventWaitGuardMs)

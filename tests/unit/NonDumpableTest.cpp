#include "base/NonDumpable.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

// In a child of its own where there is fork, so that the test process stays as it was; Windows's
// error mode changes nothing that the other tests rely on.
TEST(NonDumpableTest, TheProcessCanNoLongerBeDumped) {
#ifdef QUILLON_SANITIZE
    GTEST_SKIP() << "a sanitizer build stays dumpable for its leak checker";
#endif
#ifdef _WIN32
    SetErrorMode(0); // as a program starts; the test framework has set its own
    EXPECT_TRUE(quillon::IsDumpable());
    quillon::MakeNonDumpable();
    EXPECT_FALSE(quillon::IsDumpable());
#else
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool before = quillon::IsDumpable();
        quillon::MakeNonDumpable();
        _exit(before && !quillon::IsDumpable() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

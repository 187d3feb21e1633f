#include "base/NonDumpable.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// In a child of its own, so that the test process stays as it was.
TEST(NonDumpableTest, TheProcessCanNoLongerBeDumped) {
#ifdef QUILLON_SANITIZE
    GTEST_SKIP() << "a sanitizer build stays dumpable for its leak checker";
#endif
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
}

#ifdef QUILLON_TEST_WIDGETS
#include <QApplication>
#endif
#include "support/UserFolderVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

// Every test process runs under Qt's offscreen platform, with its own home, temporary, runtime,
// configuration, data and documents folders, so that no test reads or changes the user's own.
int main(int argc, char** argv) {
#ifdef QUILLON_NEEDS_SERVER
    // Listing the tests needs no server; running them does.
    const bool listing = std::any_of(argv, argv + argc, [](const char* argument) {
        return std::strcmp(argument, "--gtest_list_tests") == 0;
    });
    if (!listing && (qEnvironmentVariableIsEmpty("QUILLON_DB_PASSWORD") ||
                     qEnvironmentVariableIsEmpty("ODBCINI"))) {
        std::fputs("Skipped: these tests need the throwaway PostgreSQL server and ODBC set-up that "
                   "`bash scripts/test.sh` starts (for a few: `bash scripts/with-server.sh ctest "
                   "--test-dir build -R NAME`).\n",
                   stderr);
        return 77; // CTest's SKIP_RETURN_CODE
    }
#endif
    // Qt's offscreen platform on a desktop of 1920 by 1080 (its own default is a screen of 800 by
    // 800, smaller than the window's layout).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" QUILLON_FIXTURES_DIR "/offscreen-screen.json");
#ifndef _WIN32
    // A home and a temporary folder of the process's own: nothing of the machine user's (a
    // ~/.pgpass, ~/.postgresql, a Documents/Quillon of an earlier use) reaches a test, and nothing
    // a test leaves stays behind. The programs the tests start get them too.
    QTemporaryDir root;
    for (const char* folder : {"home", "tmp"})
        QDir(root.path()).mkdir(QString::fromLatin1(folder));
    qputenv("HOME", QDir(root.path()).filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("TMPDIR", QDir(root.path()).filePath(QStringLiteral("tmp")).toLocal8Bit());
#endif
    QTemporaryDir config;
    qputenv(kConfigHomeVariable, config.path().toLocal8Bit());
#ifndef _WIN32
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // The user's data folder, where a program without XSD beside it keeps its files (on Windows
    // it lies in the configuration folder).
    QTemporaryDir data;
    qputenv(kDataHomeVariable, data.path().toLocal8Bit());
    // The desktop's documents folder, where an installed program makes its folder: one of the
    // process's own, named in the user folders' file of its configuration folder.
    QTemporaryDir documents;
    QFile userDirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    if (userDirs.open(QIODevice::WriteOnly))
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + documents.path().toLocal8Bit() + "\"\n");
    userDirs.close();
#endif

    ::testing::InitGoogleTest(&argc, argv);
#ifdef QUILLON_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    const int status = RUN_ALL_TESTS();
#ifdef _WIN32
    // Under wine, a test process that has run a generation on its thread does not finish exiting
    // (the program itself does, closed by the user), as a bare Qt program does not whose first
    // ODBC connection was made on a thread. The results are written by now; the configuration
    // folder goes with wine's throwaway folder.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(status));
#endif
    return status;
}

#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

// A manual page as a reader sees it: the roff fonts and escapes taken out, spaces made single.
inline QString ManualText(const QString& page) {
    QFile file(QStringLiteral(QUILLON_MANUAL_DIR "/") + page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// The page says every form of the usage and every option that --help prints, has the sections a
// reader looks for, and carries the program's version: it cannot drift from the program.
inline void ExpectManualCovers(const QString& page, const QString& help) {
    const QString text = ManualText(page);
    EXPECT_TRUE(text.contains(QStringLiteral("\"Quillon " QUILLON_VERSION "\"")))
        << page.toStdString() << " is not of version " QUILLON_VERSION;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                "FILES", "ENVIRONMENT", "EXAMPLES", "SEE ALSO"})
        EXPECT_TRUE(text.contains(QStringLiteral(".SH ") + QLatin1String(section)))
            << page.toStdString() << " has no " << section;
    const QRegularExpression form(QStringLiteral("^(?:Usage:)? +(quillon\\S* .*)$"),
                                  QRegularExpression::MultilineOption);
    for (auto match = form.globalMatch(help); match.hasNext();) {
        const QString usage = match.next().captured(1).simplified();
        EXPECT_TRUE(text.contains(QLatin1Char('\n') + usage + QLatin1Char('\n')))
            << page.toStdString() << " lacks the form " << usage.toStdString();
    }
    const QString options = help.mid(help.indexOf(QLatin1String("\nOptions:")));
    EXPECT_FALSE(options.isEmpty());
    const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    for (auto match = option.globalMatch(options); match.hasNext();) {
        const QString name = match.next().captured(1);
        EXPECT_TRUE(text.contains(QStringLiteral(".TP\n") + name) ||
                    text.contains(QStringLiteral(", ") + name))
            << page.toStdString() << " does not describe " << name.toStdString();
    }
}

#pragma once

#include <QTemporaryFile>

namespace quillon {

// A file of the system's temporary folder that keeps, for the length of a run, what would
// otherwise be held in memory; it goes with the object. It is open once made; where it cannot be
// made or used, failed() throws QuillonError naming what it keeps.
class SpoolFile : public QTemporaryFile {
public:
    // keeps: "the error rows", as the message names it.
    explicit SpoolFile(QString keeps);
    [[noreturn]] void failed() const;

private:
    QString m_keeps;
};

} // namespace quillon

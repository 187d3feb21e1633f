#pragma once

#include <QString>

namespace quillon {

// The program's message boxes: the window shows them, the command line prints them, tests record
// them. Every box has the application's name as title and an OK button only.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void information(const QString& text) = 0;
    virtual void critical(const QString& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool question(const QString& text) = 0;
};

} // namespace quillon

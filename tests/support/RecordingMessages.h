#pragma once

#include "base/Messages.h"

#include <QStringList>
#include <functional>

// Records the program's messages instead of showing them; "critical: " marks the critical ones.
class RecordingMessages : public quillon::Messages {
public:
    void information(const QString& text) override { record(text); }
    void critical(const QString& text) override { record(QStringLiteral("critical: ") + text); }
    bool question(const QString& text) override {
        record(QStringLiteral("question: ") + text);
        return answer;
    }

    // What question answers: Yes.
    bool answer = true;
    QStringList shown;
    // Called as each message is shown, to look at the program's state at that moment.
    std::function<void(const QString&)> onShow;

private:
    void record(const QString& text) {
        shown.append(text);
        if (onShow)
            onShow(text);
    }
};

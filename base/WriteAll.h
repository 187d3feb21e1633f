#pragma once

#include <QByteArrayView>
#include <QIODevice>

namespace quillon {

// Writes every byte, call after call: the system may write part of them and say nothing (a disk
// that fills up), and only the call after that fails with the reason, which the device then holds
// in its errorString. False where a call fails.
bool WriteAll(QIODevice& device, QByteArrayView bytes);

} // namespace quillon

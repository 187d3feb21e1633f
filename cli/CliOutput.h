#pragma once

#include "base/ErrorCode.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <cstdio>
#include <exception>

namespace quillon {

struct CliArguments;
struct CliError;

// quillon-cli's exit statuses; 128 and more: stopped by the signal of that number less 128.
enum CliExit { kValid = 0, kInvalid = 1, kUsage = 2, kRefused = 3, kFailed = 4, kInUse = 5 };

// UTF-8 on every platform, as the JSON is; a Windows console gets its own characters instead.
void Print(std::FILE* stream, const QString& text);
void PrintText(const QString& text);
void PrintBytes(const QByteArray& bytes);
void PrintJson(const QJsonValue& value);
// On standard error, ending with a line break.
void PrintError(const QString& text);

// An end before any report: the text on standard error and, where JSON was asked for, the error
// object on standard output, so that a script always has one object to read.
int Fail(const CliArguments& arguments, CliExit status, ErrorCode code, const QString& text);
// Fail for a DATAFILE that the server does not list.
int FailNotADataFile(const CliArguments& arguments);

// The exit status of a failure: a month in use can be tried again later, a stop asked by a
// signal says which.
int StatusOf(ErrorCode code);
// What a failure is, as a report names it.
CliError ErrorOf(const std::exception& error);

// The exit status once the report is out: a report that did not reach its reader is a failure,
// whatever the run gave.
int Finished(int status);

} // namespace quillon

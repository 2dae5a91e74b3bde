/*
 * Fans each message out to the sinks added to a Logger. Log puts the level's prefix before the
 * message and hands the finished line to the sinks in the order they were added, under one mutex,
 * so lines from two threads do not mix. Each sink then decides what to do with it: filter by
 * level, append to a file or keep a copy. The file sink reports its own trouble on standard error,
 * since it cannot log it.
 */
#include "engine/platform/log.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace tc {

namespace {

std::string_view Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void StderrLogSink::Write(LogLevel level, std::string_view line) {
  // Levels compare in declaration order: a minimum of Warning skips Info and lets Warning and
  // Error through.
  if (level < _minimum) return;
  std::cerr << line << '\n';
}

FileLogSink::FileLogSink(std::filesystem::path file) : _file(std::move(file)) {
  if (!_file.IsOpen()) ReportFailure();
}

void FileLogSink::Write(LogLevel, std::string_view line) {
  if (_failed) return;
  // The log cannot log its own trouble: it goes straight to standard error, once.
  switch (_file.Append(line)) {
    case LineFile::Outcome::Written:
      return;
    case LineFile::Outcome::DroppedForRoom:
      // exchange returns the old flag, so the first drop alone prints. _failed stays false, and
      // later lines are still tried in case room returns.
      if (!std::exchange(_toldOfRoom, true))
        std::cerr << "warning: the disk is nearly full: log lines are dropped to leave room for progress\n";
      return;
    case LineFile::Outcome::Failed:
      ReportFailure();
      return;
  }
}

void FileLogSink::ReportFailure() {
  // Said once; after that the file is left alone rather than repeating the complaint every line.
  _failed = true;
  std::cerr << "error: log file: " << _file.Problem() << "; its lines are dropped\n";
}

void MemoryLogSink::Write(LogLevel, std::string_view line) { _lines.emplace_back(line); }

const std::vector<std::string>& MemoryLogSink::Lines() const { return _lines; }

bool MemoryLogSink::Contains(std::string_view fragment) const {
  return std::any_of(_lines.begin(), _lines.end(),
                     [fragment](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

void Logger::AddSink(std::shared_ptr<LogSink> sink) {
  if (!sink) return;
  std::lock_guard lock(_mutex);
  _sinks.push_back(std::move(sink));
}

void Logger::Log(std::string_view message, LogLevel level) {
  std::lock_guard lock(_mutex);
  _line.assign(Prefix(level));
  _line += message;
  // The mutex is held here and is not recursive: a sink whose Write logs to this same logger would
  // deadlock. The view is into _line, which the next call overwrites, so a sink that keeps the
  // line must copy it.
  for (const std::shared_ptr<LogSink>& sink : _sinks) sink->Write(level, _line);
}

void Logger::Warning(std::string_view message) { Log(message, LogLevel::Warning); }

void Logger::Error(std::string_view message) { Log(message, LogLevel::Error); }

}  // namespace tc

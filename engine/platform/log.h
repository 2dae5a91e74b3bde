// Log: one call for the whole program, fanned out to sinks (standard error, a file, memory).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/line_file.h"

namespace tc {

enum class LogLevel { Info, Warning, Error };

// Receives finished lines (level prefix already applied, no newline).
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Standard error; lines below `minimum` are left to the other sinks.
class StderrLogSink final : public LogSink {
 public:
  explicit StderrLogSink(LogLevel minimum = LogLevel::Info) : _minimum(minimum) {}
  void Write(LogLevel level, std::string_view line) override;

 private:
  LogLevel _minimum;
};

// Appends to a bounded file of the data folder, a line at a time so a crash keeps everything
// before it.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(std::filesystem::path file);
  void Write(LogLevel level, std::string_view line) override;

 private:
  void ReportFailure();

  LineFile _file;
  bool _failed = false;
  bool _toldOfRoom = false;
};

// Keeps every line, so tests can assert on what was reported.
class MemoryLogSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
  const std::vector<std::string>& Lines() const;
  bool Contains(std::string_view fragment) const;

 private:
  std::vector<std::string> _lines;
};

class Logger {
 public:
  void AddSink(std::shared_ptr<LogSink> sink);
  void Log(std::string_view message, LogLevel level = LogLevel::Info);
  void Warning(std::string_view message);
  void Error(std::string_view message);

 private:
  // Scenes are prepared on a background thread, and their load errors are logged from there.
  std::mutex _mutex;
  std::vector<std::shared_ptr<LogSink>> _sinks;
  // The line being written, its room kept for the next (the journal logs an event most frames).
  std::string _line;
};

}  // namespace tc

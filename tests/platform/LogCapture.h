/*
 * Swaps spdlog's default logger for one that writes to a ring buffer and puts the old one back on
 * destruction, so captures that overlap must end in reverse order.
 */
#pragma once
// Captures what is logged while it lives.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace spades::test {

struct LogCapture {
    LogCapture()
        : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~LogCapture() { spdlog::set_default_logger(previous); }
    // Holds at most the latest 64 messages; older ones are overwritten.
    std::vector<std::string> Lines() { return sink->last_formatted(); }

    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
    std::shared_ptr<spdlog::logger> previous;
};

}  // namespace spades::test

/*
 * Keeps one event in a file-local variable: a raise overwrites the one before and logs its number,
 * a reset logs nothing.
 */
#include "session/screen_events.h"

#include "app/debug_log.h"

#include <cstdio>

namespace {
int32_t g_lastEvent = SCREEN_EVENT_NONE;
}

void RaiseScreenEvent(int32_t event) {
    g_lastEvent = event;
    char line[40];
    std::snprintf(line, sizeof line, "Screen event %d", static_cast<int>(event));
    DebugLog(line);
}

int32_t LastScreenEvent() {
    return g_lastEvent;
}

void ResetScreenEvents() {
    g_lastEvent = SCREEN_EVENT_NONE;
}

#pragma once

// The C interface of libvelmometrics.so, the analytics library that the engine loads at run
// time. Strings are zero-terminated UTF-16; every function answers 1 when it did its work and
// 0 otherwise. Every call is recorded in the journal "$XDG_STATE_HOME/velmometrics/APPID.log"
// (XDG_STATE_HOME defaults to ~/.local/state); DeskMetricsSendData posts the events not sent
// yet to the address in the environment variable VELMO_METRICS_URL, when it is set.

#define VELMO_METRICS_EXPORT extern "C" __attribute__((visibility("default")))

VELMO_METRICS_EXPORT int DeskMetricsStart(const char16_t * appId, const char16_t * version);
VELMO_METRICS_EXPORT int DeskMetricsTrackEvent(const char16_t * category, const char16_t * name);
VELMO_METRICS_EXPORT int DeskMetricsTrackEventValue(
    const char16_t * category, const char16_t * name, const char16_t * value);
// The same two for an event that the scripts of a level cause: its journal line ends with one
// more field, "level=" and the level's name, while the event keeps its category and name.
VELMO_METRICS_EXPORT int DeskMetricsTrackLevelEvent(
    const char16_t * category, const char16_t * name, const char16_t * level);
VELMO_METRICS_EXPORT int DeskMetricsTrackLevelEventValue(
    const char16_t * category, const char16_t * name, const char16_t * value, const char16_t * level);
VELMO_METRICS_EXPORT int DeskMetricsSendData();
VELMO_METRICS_EXPORT int DeskMetricsStop();

/*
 * Keeps one unowned sink pointer; Set replaces it without chaining.
 */
#include "game/app/feedback_sink.h"

namespace {
IFeedbackSink* current = nullptr;
}  // namespace

void FeedbackSink::Set(IFeedbackSink* sink) { current = sink; }

IFeedbackSink* FeedbackSink::Get() { return current; }

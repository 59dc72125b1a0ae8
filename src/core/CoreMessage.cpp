// The settable message handler of the history model.
#include "CoreMessage.h"

#include "uLogging.h"

namespace {

// Routes each message to one replaceable handler, kept in a function-local static so that it
// exists on first use, or to the log while that handler is empty.
tCoreMessageHandler& handler() {
    static tCoreMessageHandler h;
    return h;
}

} // namespace

void CoreMessage(const QString& caption, const QString& text, tCoreMessageKind kind) {
    if (handler()) {
        handler()(caption, text, kind);
        return;
    }
    Log(caption + QStringLiteral(": ") + text);
}

void SetCoreMessageHandler(tCoreMessageHandler h) { handler() = std::move(h); }

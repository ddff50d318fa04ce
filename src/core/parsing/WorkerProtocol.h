#pragma once

#include "mail/mailbox/SourceMessage.h"
#include "MessagePipeline.h"
#include "PreparedMessage.h"
#include "RowTexts.h"
#include "rules/FieldValue.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <vector>

class ResellerData;

// What the parsing run and its worker processes (ParsingWorker) tell each other, as frames: a
// 4-byte length, then that many bytes, the first of them the kind of the frame, the rest its
// fields (FrameWriter). Both ends are the same build of the program.
//
//   run -> worker: Setup once (the reseller data, the pipeline's options, the rule lines as
//                  version 0); then, in any mix: Rules (newer rule lines and their version), Load
//                  (an item's message, without the caption of its row) and Reload (the same with
//                  the rule lines its fields are to be extracted with);
//   worker -> run: Loaded for each Load and Reload, in the order asked: the message's error, or
//                  what the run needs of the prepared message and its fields (ConnectionTexts:
//                  what repeats from frame to frame is written once).
//
// For a Load, the worker extracts the fields at once with its latest rule lines and the
// reseller's rewrite of this message applied to a copy of them, and says which version it took.
// That is the rule list the item's fields are to be extracted with when no earlier message
// changed the rules since that version; otherwise the run asks again with Reload. The rules
// change rarely (the first notifications of each reseller), so that almost every message is one
// request and one answer.
namespace WorkerProtocol {

enum class Kind : quint8 { Setup = 1, Rules, Load, Reload, Loaded };

struct Setup {
    const ResellerData *resellers = nullptr; // writing
    MessagePipeline::Options options;
    QStringList ruleLines;
};

struct Rules {
    qint64 version = 0;
    QStringList lines;
};

// What a Loaded frame carries: the message's error, or the prepared message (without its text and
// the text of its reseller tag, which only made its From cell) and its fields.
struct Loaded {
    qint64 item = 0;
    std::optional<MessageLoadError> error;
    PreparedMessage prepared;
    // Of the rule lines the fields were extracted with (before the message's own rewrite); -1
    // for the lines a Reload gave.
    qint64 rulesVersion = -1;
    QList<FieldValue> fields;
};

// A Loaded frame as the run reads it: the prepared message without its text, the text of its
// reseller tag and its fixed cells, and the titles and values of the fixed cells and the fields
// (RowTexts). Read into the same one frame after frame, so that its buffers keep their room.
struct Answer {
    qint64 item = 0;
    std::optional<MessageLoadError> error;
    PreparedMessage prepared;
    qint64 rulesVersion = -1; // as in Loaded
    RowTexts cells;
};

// What the Loaded frames of a connection refer to, of the frames before them: the writer and the
// reader of a connection each keep their own, starting empty. A value that is the same as the
// one at its place in the previous frame is written as a mark alone (most are: "-", a reseller's
// tag, a date); the titles of a frame's cells (the same few lists, message after message) are
// written once with a number, and by their number after that.
struct ConnectionTexts {
    std::vector<QString> values;     // of the previous frame, by place
    std::vector<QStringList> titles; // by number
    std::vector<qint32> fixedCells;  // of each title list: how many are fixed cells' titles
    size_t lastTitles = 0;           // the number the writer's last frame gave
};

// One frame, appended to `out` whole.
void appendSetup(QByteArray &out, const Setup &setup);
void appendRules(QByteArray &out, const Rules &rules);
void appendLoad(QByteArray &out, qint64 item, const SourceMessage &source);
void appendReload(QByteArray &out, qint64 item, const SourceMessage &source,
                  const QStringList &ruleLines);
void appendLoaded(QByteArray &out, const Loaded &loaded, ConnectionTexts &texts);

// The whole frame of `in` that starts at `at`, which moves past it: its kind and its fields
// (without the kind). Nothing while `in` holds no whole frame there.
struct Frame {
    Kind kind;
    QByteArrayView fields; // in `in`, as long as it is not changed
};
std::optional<Frame> takeFrame(const QByteArray &in, qsizetype &at);

// The fields of frames of each kind. A reader of a frame that is not what it says gives false.
bool readSetup(QByteArrayView fields, ResellerData &resellers, Setup &setup);
bool readRules(QByteArrayView fields, Rules &rules);
// A Load, or a Reload when `ruleLines` is given; `source` gets no caption.
bool readLoad(QByteArrayView fields, qint64 &item, SourceMessage &source,
              QStringList *ruleLines = nullptr);
bool readAnswer(QByteArrayView fields, Answer &answer, ConnectionTexts &texts);

} // namespace WorkerProtocol

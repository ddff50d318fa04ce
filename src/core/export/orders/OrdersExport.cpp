/*
 * Runs one export as a single transaction on the back end it is given, with the row messages held
 * back until that transaction has ended. An error skips the steps that follow it, and the back end
 * then settles whether the earlier rows stay.
 */
#include "OrdersExport.h"

#include "OrdersBackEnd.h"
#include "OrdersMessageGate.h"

namespace OrdersExport {

Outcome run(OrdersBackEnd &backEnd, const ResultGrid &grid, const OrdersAppender::Rules &rules,
            Prompter &prompter, const std::function<void(int row)> &rowAdded)
{
    if (QString cause = backEnd.begin(); !cause.isEmpty())
        return {std::nullopt, cause};
    OrdersMessageGate messages(prompter);
    OrdersAppender appender(grid, backEnd, rules, messages, rowAdded);
    QString cause = backEnd.prepare(appender.fieldNames(), rules.messageKeys);
    if (cause.isEmpty())
        cause = appender.appendAll();
    if (cause.isEmpty())
        cause = backEnd.commit();
    // Without a cause endAfterFailure() is not called. After an ending other than RolledBack, the
    // counts and the error are returned together.
    if (!cause.isEmpty() && backEnd.endAfterFailure() == OrdersBackEnd::Ending::RolledBack) {
        messages.discard();
        return {std::nullopt, cause + QStringLiteral("; nothing of this export was stored (the "
                                                     "transaction was rolled back)")};
    }
    // The transaction has ended: a message box may now stay open as long as the user likes.
    messages.showCollected();
    return {appender.counts(), cause};
}

} // namespace OrdersExport

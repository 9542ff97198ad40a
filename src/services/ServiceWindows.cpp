#include "services/ServiceWindows.h"

#include "services/standins/StandInCheck.h"
#include "services/standins/StandInClientMaster.h"
#include "services/standins/StandInDeposit.h"
#include "services/standins/StandInLedgerSheet.h"
#include "services/standins/StandInMemoEditor.h"
#include "services/standins/StandInPrintEngine.h"
#include "services/standins/StandInSearch.h"
#include "services/standins/StandInStatesEditor.h"

#include <QObject>
#include <QtGlobal>
#include <vector>

namespace ServiceWindows {

namespace {

std::vector<void (*)()>& slotResets()
{
    static std::vector<void (*)()> resets;
    return resets;
}

using StandInMaker = std::unique_ptr<QObject> (*)();

struct StandInEntry {
    const QMetaObject* api;
    StandInMaker make;
};

template <class Api, class StandIn>
StandInEntry standIn()
{
    return {&Api::staticMetaObject, [] { return std::unique_ptr<QObject>(std::make_unique<StandIn>()); }};
}

// The interfaces that still have a stand-in, one line each.
const StandInEntry StandIns[] = {
    standIn<CheckApi, StandInCheck>(),
    standIn<ClientMasterApi, StandInClientMaster>(),
    standIn<DepositApi, StandInDeposit>(),
    standIn<LedgerSheetApi, StandInLedgerSheet>(),
    standIn<MemoEditorApi, StandInMemoEditor>(),
    standIn<PrintEngineApi, StandInPrintEngine>(),
    standIn<SearchApi, StandInSearch>(),
    standIn<StatesEditorApi, StandInStatesEditor>(),
};

} // namespace

namespace detail {

void rememberSlot(void (*reset)())
{
    slotResets().push_back(reset);
}

std::unique_ptr<QObject> makeStandIn(const QMetaObject& api)
{
    for (const StandInEntry& entry : StandIns) {
        if (entry.api == &api)
            return entry.make();
    }
    return nullptr;
}

void nothingRegistered(const QMetaObject& api)
{
    qWarning("Quorvale: no factory is registered for %s", api.className());
}

void factoryMadeNothing(const QMetaObject& api)
{
    qWarning("Quorvale: the registered factory of %s made nothing; using its stand-in", api.className());
}

} // namespace detail

void resetAllFactories()
{
    for (void (*reset)() : slotResets())
        reset();
}

} // namespace ServiceWindows

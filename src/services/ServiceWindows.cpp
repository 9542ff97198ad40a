#include "services/ServiceWindows.h"

#include "services/standins/StandInCheck.h"
#include "services/standins/StandInClientMaster.h"
#include "services/standins/StandInCloseDate.h"
#include "services/standins/StandInDeposit.h"
#include "services/standins/StandInLedgerSheet.h"
#include "services/standins/StandInMemoEditor.h"
#include "services/standins/StandInPrintEngine.h"
#include "services/standins/StandInSearch.h"
#include "services/standins/StandInStatesEditor.h"

#include <QtGlobal>
#include <type_traits>

namespace ServiceWindows {

namespace {

template <class Api>
Factory<Api>& slot()
{
    static Factory<Api> factory;
    return factory;
}

// Each interface and the stand-in it falls back on; void when the real one
// has landed and no stand-in is left (create() then gives nothing until the
// subsystem registers it).
template <class Api> struct StandInOf { using Type = void; };
#define QUORVALE_STAND_IN(Name)                                                                   \
    template <> struct StandInOf<Name##Api> { using Type = StandIn##Name; };
QUORVALE_STAND_IN(ClientMaster)
QUORVALE_STAND_IN(CloseDate)
QUORVALE_STAND_IN(StatesEditor)
QUORVALE_STAND_IN(Search)
QUORVALE_STAND_IN(Deposit)
QUORVALE_STAND_IN(Check)
QUORVALE_STAND_IN(MemoEditor)
QUORVALE_STAND_IN(LedgerSheet)
QUORVALE_STAND_IN(PrintEngine)
#undef QUORVALE_STAND_IN

} // namespace

template <class Api>
std::unique_ptr<Api> create()
{
    // Copy: a factory may register another one while it runs.
    const Factory<Api> factory = slot<Api>();
    if (factory) {
        if (std::unique_ptr<Api> made = factory())
            return made;
        qWarning("Quorvale: the registered factory of %s made nothing; using its stand-in",
                 Api::staticMetaObject.className());
    }
    if constexpr (std::is_void_v<typename StandInOf<Api>::Type>) {
        qWarning("Quorvale: no factory is registered for %s", Api::staticMetaObject.className());
        return nullptr;
    } else {
        return std::make_unique<typename StandInOf<Api>::Type>();
    }
}

template <class Api>
Factory<Api> setFactory(Factory<Api> factory)
{
    Factory<Api> previous = std::move(slot<Api>());
    slot<Api>() = std::move(factory);
    return previous;
}

#define QUORVALE_SERVICE_WINDOW(Name)                                                             \
    template std::unique_ptr<Name##Api> create<Name##Api>();                                      \
    template Factory<Name##Api> setFactory<Name##Api>(Factory<Name##Api>);
QUORVALE_SERVICE_WINDOW(ClientMaster)
QUORVALE_SERVICE_WINDOW(CloseDate)
QUORVALE_SERVICE_WINDOW(StatesEditor)
QUORVALE_SERVICE_WINDOW(Search)
QUORVALE_SERVICE_WINDOW(Deposit)
QUORVALE_SERVICE_WINDOW(Check)
QUORVALE_SERVICE_WINDOW(MemoEditor)
QUORVALE_SERVICE_WINDOW(LedgerSheet)
QUORVALE_SERVICE_WINDOW(TemplateList)
QUORVALE_SERVICE_WINDOW(PrintEngine)
QUORVALE_SERVICE_WINDOW(ReportFilter)
QUORVALE_SERVICE_WINDOW(Filter)
QUORVALE_SERVICE_WINDOW(FilterAccRec)
QUORVALE_SERVICE_WINDOW(FilterTrans)
QUORVALE_SERVICE_WINDOW(FilterCheck)
QUORVALE_SERVICE_WINDOW(Preferences)
QUORVALE_SERVICE_WINDOW(Backup)
QUORVALE_SERVICE_WINDOW(About)
QUORVALE_SERVICE_WINDOW(UpdateCheck)
#undef QUORVALE_SERVICE_WINDOW

void resetAllFactories()
{
    setFactory<ClientMasterApi>({});
    setFactory<CloseDateApi>({});
    setFactory<StatesEditorApi>({});
    setFactory<SearchApi>({});
    setFactory<DepositApi>({});
    setFactory<CheckApi>({});
    setFactory<MemoEditorApi>({});
    setFactory<LedgerSheetApi>({});
    setFactory<TemplateListApi>({});
    setFactory<PrintEngineApi>({});
    setFactory<ReportFilterApi>({});
    setFactory<FilterApi>({});
    setFactory<FilterAccRecApi>({});
    setFactory<FilterTransApi>({});
    setFactory<FilterCheckApi>({});
    setFactory<PreferencesApi>({});
    setFactory<BackupApi>({});
    setFactory<AboutApi>({});
    setFactory<UpdateCheckApi>({});
}

} // namespace ServiceWindows

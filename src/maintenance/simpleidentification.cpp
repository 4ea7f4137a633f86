/*
 * Runs a system search under one guarded display operation, then compares the versions found with
 * the newest firmware files and tells the operator which kinds are out of date.
 */
#include "simpleidentification.h"

#include "operationguard.h"
#include "operationstart.h"
#include "searchview.h"

namespace lumetra::maintenance {

bool SimpleIdentification::IdentificaSimpleExecute(const FileVersions& files)
{
    SearchView none;
    // A null view falls back to a local SearchView whose duties do nothing.
    SearchView& view = view_ != nullptr ? *view_ : none;
    // Reset first, so a refused start leaves upToDate() at its default value.
    upToDate_ = {};
    view.setSearching(true);
    {
        device::DisplayOperation op(guard_, {-1, search_.idTimeOut(), 2});
        if (!device::operationStarted(op, prompter_)) {
            view.setSearching(false);
            return false;
        }
        search_.SearchSystem(op.engine());
        upToDate_ = CheckFirmwareVersions(search_.image(), files);
        if (!upToDate_.all)
            prompter_.message(notUpdatedMessage(upToDate_));
    }
    view.setSearching(false);
    return true;
}

} // namespace lumetra::maintenance

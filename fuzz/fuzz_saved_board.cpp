// Fuzzes a saved board's stored text on the path a restored level takes: the typed slot read, then the grid check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/model/BoardGrid.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    using ToolUtil::LocalDataKey;
    using ToolUtil::LocalDataModel;
    engine::PreferenceStore store({});
    store.setString(LocalDataModel::slotOf(LocalDataKey::Map),
                    std::string_view(reinterpret_cast<const char*>(data), size));
    const auto rows = LocalDataModel::GetLocalDataByKey<board::BoardGrid::Rows>(LocalDataKey::Map, store);
    if (!rows) return 0;
    std::string why;
    const auto grid = board::BoardGrid::fromRows(*rows, true, why);
    if (!grid) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    // A board that passed the check is stored and read back unchanged.
    LocalDataModel::SetLocalDataByKey(LocalDataKey::Map, grid->toRows(), store);
    const auto again = LocalDataModel::GetLocalDataByKey<board::BoardGrid::Rows>(LocalDataKey::Map, store);
    if (!again || *again != grid->toRows()) __builtin_trap();
    return 0;
}

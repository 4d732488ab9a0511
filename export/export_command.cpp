/*
 * Takes an export click from the check for rows through the save dialog to ExportListView, with
 * dialog settings and the picked path passing through component properties.
 */
#include "export/export_command.h"

#include "app/names.h"
#include "export/export_list_view.h"
#include "platform/files/user_folders.h"
#include "platform/ui/common_dlg.h"
#include "platform/ui/ui.h"

namespace {
constexpr int kIconInformation = 64;
constexpr int kSaveDialog = 1;
} // namespace

void OnExportClicked() {
    const ComponentRef list{kMainWindow, kResultList};
    const ComponentRef dialog{kMainWindow, kDialog};
    // ExportListView would still write a captions-only sheet for a list with columns but no rows,
    // so the empty case is stopped here.
    if (ListView::GetItemCount(list) == 0) {
        ShowMessageBox("暂无数据导出", kIconInformation);
        return;
    }
    WriteComponentProperty(dialog, kDlgType, kSaveDialog);
    WriteComponentProperty(dialog, kDlgFilter, "Excel程序(*.xls)|*.xls");
    WriteComponentProperty(dialog, kDlgInitialFolder, GetSpecialFolder(kFolderDesktop));
    WriteComponentProperty(dialog, kDlgDefaultExtension, "xls");
    if (!CommonDlg::Show(dialog))
        return;
    int handle = GetComponentHandle(list);
    Text path = ReadComponentProperty(dialog, kDlgFileName).ToText();
    if (ExportListView(handle, path, 1) == 1)
        ShowMessageBox("导出成功");
}

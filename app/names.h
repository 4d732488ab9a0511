#pragma once
// The names of the program's windows and controls, as the window templates give them.

inline constexpr const char* kMainWindow = "MainWindow";
inline constexpr const char* kMapWindow = "MapWindow";

inline constexpr const char* kDialog = "通用对话框1";
inline constexpr const char* kExportButton = "按钮2";
inline constexpr const char* kResultList = "超级列表框1";
inline constexpr const char* kSearchButton = "按钮1";
inline constexpr const char* kKeywordBox = "编辑框1";
inline constexpr const char* kMarker = "标签1";
inline constexpr const char* kBrowser = "精易Web浏览器1";

#include "platform/ui/common_dlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <map>

#include "platform/core/qt_text.h"
#include "platform/ui/component_kinds.h"
#include "platform/ui/loaded_windows.h"

namespace {

// The dialog component: only its properties until it is shown.
class CommonDlgComponent : public QObject {
  public:
    using QObject::QObject;
    std::map<int, PropertyValue> properties;
};

enum DialogType { kOpenDialog = 0, kSaveDialog = 1 };

// Refuses a file in a folder that does not exist, as a typed path may name one; Qt's own dialog
// would hand such a path back.
class FileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

  protected:
    void accept() override {
        if (OpenTypedFolder())
            return;
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            QFileInfo info(files.first());
            if (!info.isDir() && !info.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     info.absolutePath() +
                                         QStringLiteral(u"\n路径不存在。请检查路径是否正确。"));
                return;
            }
        }
        QFileDialog::accept();
    }

  private:
    // A typed name of an existing folder opens it. Qt looks for a relative name in the working
    // directory, not in the folder shown, and so would save "name" + default extension beside it.
    bool OpenTypedFolder() {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (typed.isEmpty())
            return false;
        const QFileInfo folder(directory(), typed);
        if (!folder.isDir())
            return false;
        setDirectory(folder.absoluteFilePath());
        edit->clear();
        return true;
    }
};

// "description|pattern|description|pattern..." as Qt's name filters; patterns separated by ";".
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters.append(parts[i] + QStringLiteral(u" (") + patterns.trimmed() + u')');
    }
    return filters;
}

} // namespace

namespace CommonDlg {

bool Show(const ComponentRef& ref) {
    auto* component = dynamic_cast<CommonDlgComponent*>(runtime::ComponentObject(ref));
    if (!component)
        return false;
    auto property = [component](int index) {
        auto it = component->properties.find(index);
        return it == component->properties.end() ? PropertyValue() : it->second;
    };
    FileDialog dialog(qobject_cast<QWidget*>(component->parent()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions are shown as given; the patterns only select.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    bool save = property(kDlgType).ToInt() == kSaveDialog;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = NameFilters(ToQString(property(kDlgFilter).ToText()));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    QString folder = ToQString(property(kDlgInitialFolder).ToText());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    dialog.setDefaultSuffix(ToQString(property(kDlgDefaultExtension).ToText()));
    // A preset full path opens its own folder, whatever the initial folder.
    QString fileName = ToQString(property(kDlgFileName).ToText());
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    component->properties[kDlgFileName] = FromQString(dialog.selectedFiles().first());
    return true;
}

} // namespace CommonDlg

void RegisterCommonDlgKind() {
    ComponentKindEntry entry;
    entry.create = [](QWidget* parent, const Text&, const ControlTemplate&) {
        return new CommonDlgComponent(parent);
    };
    entry.readOwn = [](QObject* object, int index) -> PropertyValue {
        auto* dialog = dynamic_cast<CommonDlgComponent*>(object);
        if (!dialog)
            return {};
        auto it = dialog->properties.find(index);
        return it == dialog->properties.end() ? PropertyValue() : it->second;
    };
    entry.writeOwn = [](QObject* object, int index, const PropertyValue& value) {
        auto* dialog = dynamic_cast<CommonDlgComponent*>(object);
        if (!dialog)
            return false;
        dialog->properties[index] = value;
        return true;
    };
    RegisterComponentKind(ComponentKind::CommonDlg, std::move(entry));
}

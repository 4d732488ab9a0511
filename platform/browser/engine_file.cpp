/*
 * Tries the accepted names in array order and returns the path of the first match beside the
 * program.
 */
#include "platform/browser/engine_file.h"

#include <QFileInfo>

#include "platform/core/qt_text.h"
#include "platform/files/program_directory.h"

const char* const kEngineFileNames[4] = {"miniblink_4975_x32.dll", "miniblink_4957_x32.dll",
                                         "miniblink_4949_x32.dll", "node.dll"};

Text FindEngineFile() {
    Text directory = GetProgramDirectory();
    for (const char* name : kEngineFileNames) {
        Text path = ConcatTexts(directory, "/", name);
        // A directory of that name, or a file this process cannot read, is passed over.
        QFileInfo info(ToQString(path));
        if (info.isFile() && info.isReadable())
            return path;
    }
    return {};
}

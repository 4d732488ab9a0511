// The table of component kinds: the window runtime makes a registered kind's control through its
// entry, reads and writes its own properties through it, and builds no window whose control's
// kind nobody registered.

#include <QLabel>
#include <gtest/gtest.h>
#include <optional>

#include "platform/core/qt_text.h"
#include "platform/ui/component_kinds.h"
#include "platform/ui/loaded_windows.h"
#include "platform/ui/ui.h"
#include "tests/support/ui/gui.h"

namespace {

// A single window with one WebKit control. The name browser and the width 200 come back in the
// property checks below.
WindowTemplates OneControlWindow() {
    WindowTemplate w;
    w.name = "KindWindow";
    w.caption = "kinds";
    w.width = 300;
    w.height = 200;
    ControlTemplate control;
    control.name = "browser";
    control.kind = ComponentKind::WebKit;
    control.width = 200;
    control.height = 100;
    w.controls = {control};
    return {{w}, {}};
}

// Leaves the table as the test found it (the start-up registers the browser's kind).
class ComponentKinds : public testing::Test {
  protected:
    // The entry is copied, because the pointer refers to a registration that the tests then remove
    // or replace. With nothing registered, saved_ stays empty.
    void SetUp() override {
        if (const ComponentKindEntry* entry = FindComponentKind(ComponentKind::WebKit))
            saved_ = *entry;
    }
    // The window is destroyed first, while the entry that made its control is still registered;
    // only then is the table put back. The test for an unregistered kind gets here without a
    // window, hence the check.
    void TearDown() override {
        if (IsWindowLoaded("KindWindow"))
            DestroyComponent({"KindWindow", {}}, true);
        if (saved_)
            RegisterComponentKind(ComponentKind::WebKit, *saved_);
        else
            UnregisterComponentKind(ComponentKind::WebKit);
    }

  private:
    std::optional<ComponentKindEntry> saved_;
};

TEST_F(ComponentKinds, ControlOfAnUnregisteredKindIsNotBuilt) {
    UnregisterComponentKind(ComponentKind::WebKit);
    ASSERT_EQ(FindComponentKind(ComponentKind::WebKit), nullptr);
    InstallWindowTemplates(OneControlWindow());
    EXPECT_FALSE(LoadWindow("KindWindow"));
    EXPECT_FALSE(IsWindowLoaded("KindWindow"));
}

TEST_F(ComponentKinds, RegisteredKindMakesTheControlAndOwnsItsProperties) {
    Text written;
    ComponentKindEntry entry;
    entry.create = [](QWidget* parent, const Text&, const ControlTemplate& control) -> QWidget* {
        // The label's text is the control's name, which gives readOwn something to return that
        // depends on the template.
        return new QLabel(ToQString(control.name), parent);
    };
    entry.readOwn = [](QObject* control, int index) -> PropertyValue {
        // An empty value stands for an index this kind does not own.
        if (index != kPropOwn)
            return {};
        // The added exclamation mark shows that the value went through this function: the label
        // holds browser, and the caller must read browser!.
        return FromQString(static_cast<QLabel*>(control)->text()) + "!";
    };
    // The result tells whether the index was handled. The text goes into a local instead of the
    // label, so the test can see exactly what arrived.
    entry.writeOwn = [&written](QObject*, int index, const PropertyValue& value) {
        if (index != kPropOwn)
            return false;
        written = value.ToText();
        return true;
    };
    RegisterComponentKind(ComponentKind::WebKit, std::move(entry));
    InstallWindowTemplates(OneControlWindow());
    ASSERT_TRUE(LoadWindow("KindWindow"));
    const ComponentRef ref{"KindWindow", "browser"};
    // The cast gives null unless the widget is the label made by create above.
    EXPECT_NE(qobject_cast<QLabel*>(runtime::ComponentWidget(ref)), nullptr);
    EXPECT_EQ(ReadComponentProperty(ref, kPropOwn).ToText(), Text("browser!"));
    EXPECT_TRUE(WriteComponentProperty(ref, kPropOwn, Text("about:blank")));
    EXPECT_EQ(written, Text("about:blank"));
    // The common properties stay the runtime's.
    EXPECT_EQ(ReadComponentProperty(ref, kPropWidth).ToInt(), 200);
    // readOwn answers index 9 with an empty value, and the caller must get an empty value too.
    EXPECT_TRUE(ReadComponentProperty(ref, 9).IsEmpty());
}

} // namespace

/*
 * Turns the point chosen on the map and the typed keyword into rows of the result list.
 * SearchPlaces reads the point first and stops with a message when it is empty; otherwise
 * FetchAnswer sends the request and AppendPlaceRows runs PlacePattern over the answer. Nothing
 * here clears the list, so a repeated search adds to the rows already there.
 */
#include "search/search_places.h"

#include "app/names.h"
#include "app/window_finder.h"
#include "automation/regex_matcher.h"
#include "platform/browser/javascript.h"
#include "platform/core/codepage.h"
#include "platform/net/http.h"
#include "platform/ui/ui.h"
#include "search/place_service.h"
#include "search/private/url_encode.h"

namespace {

const ComponentRef kList{kMainWindow, kResultList};

// The point chosen on the map page; empty while none is chosen and while MapWindow is closed.
Text ReadLocation(Javascript& script) {
    const ComponentRef browser{kMapWindow, kBrowser};
    std::intptr_t state = script.GlobalExec(webkit::GetWebView(browser));
    // The script's value comes back as a number, and ValueToText needs the state from GlobalExec
    // beside it to give the text.
    std::int64_t value = script.RunScript(webkit::GetWebView(browser), LocationScript);
    return script.ValueToText(state, value);
}

Text FetchAnswer(const Text& location) {
    Text keyword = ReadComponentProperty({kMainWindow, kKeywordBox}, kPropOwn).ToText();
    Text encoded = UrlEncode(keyword);
    // The location goes in as the page keeps it; only the keyword is encoded.
    Text url = ConcatTexts(PlaceServiceAddress(), "/v3/place/around?key=", PlaceServiceKey(),
                           "&location=", location, "&keywords=", encoded);
    return ToText(ConvertEncoding(HttpGet(url), "UTF-8", "GB18030"));
}

} // namespace

void AppendPlaceRows(RegexMatcher& matcher, const Text& answer) {
    matcher.Execute(PlacePattern, answer);
    int count = matcher.MatchCount();
    // Matches count from 1, and an answer without a match adds no row. Groups 3 and 5 are skipped:
    // they hold the text between keys.
    for (int i = 1; i <= count; ++i) {
        int row = ListView::InsertItem(kList);
        ListView::SetItemText(kList, row, 0, matcher.SubMatchText(i, 1));
        ListView::SetItemText(kList, row, 1, matcher.SubMatchText(i, 6));
        ListView::SetItemText(kList, row, 2, matcher.SubMatchText(i, 2));
        // The address cell runs from the larger area to the smaller, groups 8, 9 and 4, although
        // the pattern meets the street first.
        Text city = matcher.SubMatchText(i, 8);
        Text district = matcher.SubMatchText(i, 9);
        Text street = matcher.SubMatchText(i, 4);
        ListView::SetItemText(kList, row, 3, ConcatTexts(city, district, street));
    }
}

void SearchPlaces() {
    Javascript script;
    RegexMatcher matcher;
    Text location = ReadLocation(script);
    if (location.empty()) {
        if (FindTopWindow("地图") == 0)
            LoadWindow(kMapWindow, {}, false);
        ShowMessageBox("请在右侧地图中选择需要查询的位置", 64);
        return;
    }
    AppendPlaceRows(matcher, FetchAnswer(location));
}

void OnKeywordKeyUp(int keyCode, int /*shiftState*/) {
    if (keyCode == 13)
        SearchPlaces();
}

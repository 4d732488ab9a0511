// Reading the places of an answer into rows of the result list, for answers of the service's own
// shape and of the plain shape, with the values that broke rows apart.

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

#include "app/globals.h"
#include "app/names.h"
#include "app/window_templates.h"
#include "automation/regex_matcher.h"
#include "platform/core/codepage.h"
#include "platform/ui/list_view.h"
#include "search/search_places.h"
#include "tests/support/fixtures.h"
#include "tests/support/ui/gui.h"

namespace {

using Row = std::vector<Text>; // name, telephone, category, address

const ComponentRef kList{kMainWindow, kResultList};

// One place in the service's key order. Values are JSON as it stands in the answer.
Text ServicePlace(std::map<std::string, Text> values) {
    auto take = [&](const char* key, Text fallback) {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    };
    const std::pair<const char*, Text> keys[] = {
        {"id", "\"B0001\""},
        {"parent", "[]"},
        {"childtype", "[]"},
        {"name", "\"店\""},
        {"type", "\"餐饮服务;中餐厅\""},
        {"typecode", "\"050100\""},
        {"biz_type", "[]"},
        {"address", "\"街1号\""},
        {"location", "\"116.1,39.9\""},
        {"tel", "\"010-1\""},
        {"distance", "\"316\""},
        {"biz_ext", "{\"rating\":\"4.5\",\"cost\":[]}"},
        {"pname", "\"北京市\""},
        {"cityname", "\"北京市\""},
        {"adname", "\"东城区\""},
        {"importance", "[]"},
        {"shopid", "[]"},
        {"shopinfo", "\"0\""},
        {"poiweight", "[]"},
        {"photos", "[{\"url\":\"http://p/1\",\"title\":[],\"provider\":[]}]"},
    };
    Text record = "{";
    for (const auto& [key, fallback] : keys) {
        Text value = take(key, fallback);
        if (value == "-") // the key left out
            continue;
        record += ConcatTexts(record.size() > 1 ? "," : "", "\"", key, "\":", value);
    }
    return record + "}";
}

Text PlaceWithout(std::initializer_list<const char*> keys) {
    std::map<std::string, Text> values;
    for (const char* key : keys)
        values[key] = "-";
    return ServicePlace(values);
}

Text ServiceAnswer(const std::vector<Text>& places) {
    Text answer =
        R"({"status":"1","count":"2","info":"OK","infocode":"10000","suggestion":{"keywords":[],"cities":[{"name":"北京市","num":"2","citycode":"010","adcode":"110000"}]},"pois":[)";
    for (std::size_t i = 0; i < places.size(); ++i)
        answer += (i ? "," : "") + places[i];
    return answer + "]}";
}

struct RowsCase {
    const char* name;
    Text answer;
    std::vector<Row> rows;
};

// An object with every key read, as a value inside a place.
const Text kInner =
    R"({"name":"内","type":"内","typecode":"1","address":"内","location":"1,2","tel":"内","pname":"内","cityname":"内","adname":"内"})";
const Row kSecond{"第二家", "010-2", "购物服务", "北京市西城区二号"};
Text Second() {
    return ServicePlace({{"name", "\"第二家\""},
                         {"type", "\"购物服务\""},
                         {"address", "\"二号\""},
                         {"tel", "\"010-2\""},
                         {"adname", "\"西城区\""}});
}

std::vector<RowsCase> Cases() {
    std::vector<RowsCase> cases = {
        {"the plain shape, two places",
         R"({"pois":[{"name":"甲","type":"A","typecode":"1","address":"一路","location":"1,2","tel":"1","pname":"P","cityname":"C","adname":"D","x":1},{"name":"乙","type":"B","typecode":"2","address":"二路","location":"3,4","tel":"2","pname":"P","cityname":"C2","adname":"D2","x":2}]})",
         {{"甲", "1", "A", "CD一路"}, {"乙", "2", "B", "C2D2二路"}}},
        {"the service's shape, two places",
         ServiceAnswer({ServicePlace({}), Second()}),
         {{"店", "010-1", "餐饮服务;中餐厅", "北京市东城区街1号"}, kSecond}},
        {"an escaped quote stays with its backslash",
         ServiceAnswer({ServicePlace({{"name", R"("A\"B\\")"}}), Second()}),
         {{R"(A\"B\\)", "010-1", "餐饮服务;中餐厅", "北京市东城区街1号"}, kSecond}},
        {"keys in capitals",
         ServiceAnswer(
             {R"({"NAME":"大","TYPE":"T","TYPECODE":"1","ADDRESS":"A","LOCATION":"1,2","TEL":"9","PNAME":"P","CITYNAME":"C","ADNAME":"D"})"}),
         {{"大", "9", "T", "CDA"}}},
        {"a number and an object give empty cells",
         ServiceAnswer({ServicePlace({{"tel", "12345"}, {"address", "{\"a\":\"b\"}"}}), Second()}),
         {{"店", "", "餐饮服务;中餐厅", "北京市东城区"}, kSecond}},
        // White space after a colon keeps that place from matching, and only that place.
        {"white space after the name's colon",
         ServiceAnswer({ServicePlace({{"name", " \"店\""}}), Second()}),
         {kSecond}},
        {"a place without adname gives no row and borrows nothing",
         ServiceAnswer({PlaceWithout({"adname"}), Second()}),
         {kSecond}},
        // Nothing but its name is read from the first record; the second has no name.
        {"a place without name lends nothing to another",
         ServiceAnswer({PlaceWithout({"type", "typecode", "address", "location", "tel", "pname",
                                      "cityname", "adname"}),
                        PlaceWithout({"name"}), Second()}),
         {kSecond}},
        // Objects two levels deep are stepped over whole; a place that nests deeper gives no row.
        {"objects inside a place that hold every key read",
         ServiceAnswer(
             {ServicePlace({{"biz_ext", ConcatTexts(R"({"sub":[)", kInner, ",", kInner, "]}")}}),
              Second()}),
         {{"店", "010-1", "餐饮服务;中餐厅", "北京市东城区街1号"}, kSecond}},
        {"objects three levels deep",
         ServiceAnswer({ServicePlace({{"biz_ext", R"({"a":{"b":{}}})"}}), Second()}),
         {kSecond}},
        {"the captured answer",
         ToText(ConvertEncoding(ToByteSet(ReadFixture("search", "two_places.json")), "UTF-8",
                                "GB18030")),
         {{"天安门广场", "010-65118107", "风景名胜;风景名胜;国家级景点", "北京市东城区东长安街"},
          {"北京饭店", "010-65137766;010-65263388", "住宿服务;宾馆酒店;五星级宾馆",
           "北京市东城区东长安街33号"}}},
        {"an error answer", R"({"status":"0","info":"INVALID_USER_KEY","infocode":"10001"})", {}},
        {"no places", ServiceAnswer({}), {}},
        {"an empty answer", "", {}},
    };
    Text names; // every "name" with nothing after it that the pattern asks for
    while (names.size() < 1024 * 1024)
        names += R"({"name":"店","typ":"x"},)";
    cases.push_back({"a megabyte of names and nothing else", names, {}});
    // Unknown values are written as []: each gives an empty cell of its own place.
    const std::pair<const char*, Row> unknown[] = {
        {"tel", {"店", "", "餐饮服务;中餐厅", "北京市东城区街1号"}},
        {"address", {"店", "010-1", "餐饮服务;中餐厅", "北京市东城区"}},
        {"pname", {"店", "010-1", "餐饮服务;中餐厅", "北京市东城区街1号"}},
        {"cityname", {"店", "010-1", "餐饮服务;中餐厅", "东城区街1号"}},
        {"adname", {"店", "010-1", "餐饮服务;中餐厅", "北京市街1号"}},
    };
    for (const auto& [key, row] : unknown)
        cases.push_back(
            {key, ServiceAnswer({ServicePlace({{key, "[]"}}), Second()}), {row, kSecond}});
    return cases;
}

// A place whose every value read carries its number, and the row it gives.
Text NumberedPlace(int i, std::map<std::string, Text> values = {}) {
    const std::string n = std::to_string(i);
    const std::pair<const char*, Text> read[] = {
        {"name", "店" + n},  {"type", "类别" + n},   {"address", "街" + n + "号"},
        {"tel", "010-" + n}, {"cityname", "城" + n}, {"adname", "区" + n},
    };
    for (const auto& [key, value] : read)
        values.try_emplace(key, ConcatTexts("\"", value, "\""));
    return ServicePlace(values);
}
Row NumberedRow(int i, const Text& street = {}) {
    const std::string n = std::to_string(i);
    return {"店" + n, "010-" + n, "类别" + n,
            ConcatTexts("城", n, "区", n, street.empty() ? "街" + n + "号" : street)};
}

struct LargeCase {
    const char* name;
    std::vector<Text> places;
    std::vector<Row> rows;
};

std::vector<LargeCase> LargeCases() {
    std::vector<LargeCase> cases(3);
    // A megabyte of address, with an escaped quote now and then.
    Text street;
    while (street.size() < 1024 * 1024)
        street += "东四北大街十二条甲三号院北京市东城区东四北大街十二条甲三号院\\\"";
    cases[0].name = "1,000 places, one address a megabyte long";
    for (int i = 0; i < 1000; ++i) {
        cases[0].places.push_back(
            i == 400 ? NumberedPlace(i, {{"address", ConcatTexts("\"", street, "\"")}})
                     : NumberedPlace(i));
        cases[0].rows.push_back(i == 400 ? NumberedRow(i, street) : NumberedRow(i));
    }
    // The middle place lacks "adname"; its photos repeat every other key it reads but "name".
    Text photos = "[";
    for (int j = 0; j < 20; ++j)
        photos += ConcatTexts(
            j ? "," : "", R"({"type":"t","typecode":"1","address":"a","location":"1,2",)",
            R"("tel":"2","pname":"p","cityname":"c","url":"http://p/)", std::to_string(j), "\"}");
    cases[1].name = "a place without adname holding 20 objects with the other keys";
    cases[1].places = {NumberedPlace(1),
                       NumberedPlace(2, {{"adname", "-"}, {"photos", photos + "]"}}),
                       NumberedPlace(3)};
    cases[1].rows = {NumberedRow(1), NumberedRow(3)};
    cases[2].name = "10,000 places";
    for (int i = 0; i < 10000; ++i) {
        cases[2].places.push_back(NumberedPlace(i));
        cases[2].rows.push_back(NumberedRow(i));
    }
    return cases;
}

// Row by row, so that a failure names the first wrong row instead of printing megabytes.
void ExpectRows(const std::vector<Row>& actual, const std::vector<Row>& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    auto shown = [](const Row& row) {
        Text text;
        for (const Text& cell : row)
            text += ConcatTexts("[", cell.substr(0, 40), cell.size() > 40 ? "...]" : "]");
        return text;
    };
    for (std::size_t r = 0; r < std::min(actual.size(), expected.size()); ++r)
        if (actual[r] != expected[r]) {
            ADD_FAILURE() << "row " << r << " is " << shown(actual[r]) << ", expected "
                          << shown(expected[r]);
            return;
        }
}

class PlaceRowsTest : public testing::Test {
  protected:
    void SetUp() override {
        InstallWindowTemplates(BuildWindowTemplates());
        InitGlobals();
        ASSERT_TRUE(LoadStartWindow(kMainWindow));
    }
    void TearDown() override { CloseAllWindows(); }

    static std::vector<Row> ListRows() {
        std::vector<Row> rows;
        for (int r = 0; r < ListView::GetItemCount(kList); ++r)
            rows.push_back({ListView::GetItemText(kList, r, 0), ListView::GetItemText(kList, r, 1),
                            ListView::GetItemText(kList, r, 2),
                            ListView::GetItemText(kList, r, 3)});
        return rows;
    }
};

} // namespace

TEST_F(PlaceRowsTest, OneRowPerPlaceFromItsOwnValues) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        runtime::ListViewWidget(kList)->clear();
        RegexMatcher matcher;
        AppendPlaceRows(matcher, c.answer);
        EXPECT_EQ(ListRows(), c.rows);
    }
}

// However large the answer, whatever one place holds, every other place keeps its own row.
TEST_F(PlaceRowsTest, NoPlaceCostsAnotherItsRow) {
    for (const auto& c : LargeCases()) {
        SCOPED_TRACE(c.name);
        runtime::ListViewWidget(kList)->clear();
        RegexMatcher matcher;
        AppendPlaceRows(matcher, ServiceAnswer(c.places));
        ExpectRows(ListRows(), c.rows);
    }
}

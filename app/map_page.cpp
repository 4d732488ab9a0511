#include "app/map_page.h"

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/local_url.h"

Text MapPage() {
    if (const char* page = std::getenv("LOXTRA_MAP_PAGE"); page && *page)
        return LocalToAnsi(page);
    return FileUrl(ConcatTexts(GetProgramDirectory(), "/ditu.html"));
}

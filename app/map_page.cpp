/*
 * Chooses the page the map browser shows; a LOXTRA_MAP_PAGE that is set but empty counts as unset.
 */
#include "app/private/map_page.h"

#include <cstdlib>

#include "platform/core/codepage.h"
#include "platform/files/local_url.h"
#include "platform/files/program_directory.h"

Text MapPage() {
    if (const char* page = std::getenv("LOXTRA_MAP_PAGE"); page && *page)
        return LocalToAnsi(page);
    return FileUrl(ConcatTexts(GetProgramDirectory(), "/ditu.html"));
}

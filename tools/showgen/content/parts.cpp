/*
 * Gathers the files that each part of the show packs. The kernel's three pictures are drawn here
 * and encoded as JPEG, and a table pairs each part's name with the function that builds that
 * part's files. Callers walk the table and call each row's function to get its entries.
 */
#include "content/parts.h"

#include "art/kernel_pictures.h"
#include "content/ball.h"
#include "content/balls.h"
#include "content/circle.h"
#include "content/column.h"
#include "content/credits.h"
#include "content/bars.h"
#include "content/billboard.h"
#include "content/blobball.h"
#include "content/blobmesh.h"
#include "content/blobtorus.h"
#include "content/cameras.h"
#include "content/knot.h"
#include "content/kwallen.h"
#include "content/net5.h"
#include "content/overlay.h"
#include "content/pijlen.h"
#include "content/raytrace.h"
#include "content/roto.h"
#include "content/starlove.h"
#include "content/title.h"
#include "content/theend.h"
#include "content/toroid.h"
#include "content/tunnel.h"
#include "content/wall.h"
#include "content/zoomer.h"
#include "resources/jpeg_writer.h"

std::vector<sPackEntry> KernelFiles() {
    // Every kernel picture goes through the same encoder call: the canvas's width, height and
    // pixels at quality 92.
    auto jpeg = [](const sCanvas& c) { return EncodeJpegWords(c.w, c.h, c.px, 92); };
    // One generator draws both loading pictures; its flag alone decides whether the bar is drawn,
    // so the two files match apart from the bar.
    return {
        {"loading.jpg", jpeg(MakeLoadingScreen(false))},
        {"loadingbar.jpg", jpeg(MakeLoadingScreen(true))},
        {"picture.jpg", jpeg(MakeShowPicture())},
    };
}

// The static table is built once, on the first call, and kept for the rest of the program.
const std::vector<sContentPart>& ContentParts() {
    // One row per part; an effect adds {"tunnel", TunnelFiles} and so on.
    static const std::vector<sContentPart> parts = {
        {"kernel", KernelFiles},
        {"tunnel", TunnelFiles},
        {"zoomer", ZoomerFiles},
        {"roto", RotoFiles},
        {"overlay", OverlayFiles},
        {"balls", BallsFiles},
        {"net5", Net5Files},
        {"raytrace", RaytraceFiles},
        {"bars", BarsFiles},
        {"toroid", ToroidFiles},
        {"knot", KnotFiles},
        {"wall", WallFiles},
        {"circle", CircleFiles},
        {"pijlen", PijlenFiles},
        {"billboard", BillboardFiles},
        {"column", ColumnFiles},
        {"starlove", StarloveFiles},
        {"cameras", CamerasFiles},
        {"blobmesh", BlobmeshFiles},
        {"blobtorus", BlobtorusFiles},
        {"blobball", BlobballFiles},
        {"kwallen", KwallenFiles},
        {"ball", BallFiles},
        {"credits", CreditsFiles},
        {"title", TitleFiles},
        {"theend", TheendFiles},
    };
    // Callers get a reference to that one table, so it is never rebuilt or copied here.
    return parts;
}

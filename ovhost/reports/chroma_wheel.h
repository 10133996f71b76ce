// The chroma plane as a vectorscope shows it, U (blue minus luma) to the right and V (red minus
// luma) up, painted with the colour of every chroma point at one luma. The colours come from
// the pixel conversion service, so they are the BT.601 colours that the effect works in.
#pragma once

#include "pictures/canvas.h"
#include "ovhost/shared_names.h"

namespace ovhost {

class ChromaWheel {
public:
    // `chromaAtEdge`: the chroma radius (in the working format's units, 0.5 the largest) that
    // the wheel's rim shows.
    ChromaWheel(int centreX, int centreY, int radius, double chromaAtEdge);

    // The screen point of direction `angle` (radians, counter-clockwise from +U) at `fraction`
    // of the rim's radius.
    double screenX(double angle, double fraction) const;
    double screenY(double angle, double fraction) const;
    int radius() const { return radius_; }

    // The painted disc at `luma` (0..1), its rim and the U and V axes, labelled.
    void draw(Canvas& canvas, float luma, Rgb8 ink, Rgb8 axes) const;

private:
    int cx_, cy_, radius_;
    double chromaAtEdge_;
};

// The direction of a chroma pair in the wheel's terms, radians from +U towards +V.
double chromaDirection(double u, double v);

}  // namespace ovhost

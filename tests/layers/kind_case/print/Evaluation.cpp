// A switch that knows kinds by class holds facts no kind row has.
void take(const Base& r)
{
    switch (r.kindTag) {
    case Dip::KindTag:
        dip(r);
        break;
    default:
        break;
    }
}

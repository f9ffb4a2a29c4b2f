// The program of a layer's link check: it links every object of one layer library (whole) with
// only the layers below it, so a call from that layer into a higher one is an undefined symbol
// and the link fails. It is never run.
int main() { return 0; }

// The program of a layer's link check: it is built, never run; the layer's objects are
// linked in whole around it.
int main() {
    return 0;
}

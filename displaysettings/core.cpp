// Free computations of trelview.

// Free computations of vantrel.

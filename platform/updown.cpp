// updown

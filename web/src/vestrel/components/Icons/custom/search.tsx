import { Search } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvSearch = lucideDrawing(Search, "qvSearch");

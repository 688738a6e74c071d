import { LayoutGrid } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvLayoutGrid = lucideDrawing(LayoutGrid, "qvLayoutGrid");
